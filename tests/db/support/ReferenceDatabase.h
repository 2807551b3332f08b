#pragma once

// Forwards to the shared database fixture for the folders not yet migrated
// to it (tests/model, tests/foundation/load); goes when they are.
#include "support/db/TestDatabase.h"
