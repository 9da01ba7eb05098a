#pragma once

#include "document/word/cWordApplication.h"

// The one private word processor every test of a program shares; started
// on first use (again after a test killed it) and ended when the program's
// tests are done.
cWordApplication& sharedWord();
