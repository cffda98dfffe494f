// The handheld program's resources, marked German.
#pragma once

#include "platform/framework/Resources.h"

const platform::ResourceTable& QuorrinhandResources();
