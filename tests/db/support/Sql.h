#pragma once

// Forwards to the shared database fixture for the folders not yet migrated
// to it (tests/model, tests/foundation/load); goes when they are.
#include "support/db/TestDatabase.h"

namespace sqltest {
using testsupport::column;
using testsupport::exec;
using testsupport::immediate;
using testsupport::insert;
using testsupport::rows;
using testsupport::scalar;
} // namespace sqltest
