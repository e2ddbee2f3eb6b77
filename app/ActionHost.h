#pragma once

#include "labels/PrintHost.h"
#include "orders/LoadHost.h"

// A front end that runs both the load and the print run: the main window or
// the batch mode.
class ActionHost : public LoadHost, public PrintHost {};
