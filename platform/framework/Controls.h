// Objects for a dialog's buttons and edit fields, bound by DDX_Control.
#pragma once

#include "platform/framework/Wnd.h"

class CButton : public CWnd {};

class CEdit : public CWnd {};
