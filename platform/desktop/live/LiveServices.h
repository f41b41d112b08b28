#pragma once

// The X11 session's services.
#include "platform/desktop/live/LiveHotKeys.h"
#include "platform/desktop/live/LivePermissions.h"
#include "platform/desktop/live/LiveWorkspace.h"
