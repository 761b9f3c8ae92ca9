// The program's resources: menus, toolbar, accelerators, dialog templates,
// icons, strings and the version block.
#pragma once

#include "../framework/core/resources.h"

const CResourceModule& TrelvaneResources();
