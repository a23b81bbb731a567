// The readers of fields and globals that the driver's dump uses, under the names the tests know.
#pragma once

#include "driver/readers.h"

namespace support {
using driver::Fields;
using driver::Globals;
} // namespace support
