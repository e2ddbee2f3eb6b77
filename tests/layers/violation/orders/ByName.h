#pragma once
// A dialog's header named without its folder.
#include "MainFRM.h"
