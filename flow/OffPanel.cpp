/*
 * Registers nothing, since the class has no fields or operations.
 */
#include "flow/OffPanel.h"

void OffPanel::describe(fh::Describe&) {}
