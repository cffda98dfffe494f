// Everything a dialog program takes from the framework.
#pragma once

#include "platform/framework/CString.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/Menu.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/PaintDC.h"
#include "platform/framework/Resources.h"
#include "platform/framework/WinApp.h"
