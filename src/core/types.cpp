// SPDX-License-Identifier: GPL-2.0-or-later
// The names of the status values, as the banner shows them.
#include "core/types.h"

const char *const StatusNames[STATUS_COUNT] = {
    "Mobile", "Transfer", "Weapon",   "Captured", "Complete", "Rejected", "Logged In", "Debriefing", "Terminated",
    "Pause",  "Cheese",   "Elevator", "Briefing", "Menu",     "Victory",  "Activate",  "-- OUT --"};
