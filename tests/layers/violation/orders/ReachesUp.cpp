// A tree the layer check must turn down.
#include <setup/SetupForm.h>

#include "orders/OrderRow.h"
