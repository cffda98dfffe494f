// Byte streams of the vibration service record, written out by hand.
#pragma once

#include "tests/support/GoldenRecord.h"

namespace fixtures {

using quorrin::test::Hex;
using quorrin::test::VibrationRecord;

}  // namespace fixtures
