// One file of each kind with the report it must give, worked out by hand
// from the file formats; shared by the unit, end-to-end and fuzz seeds.
#pragma once

#include "fixtures.h"

extern const char worked_listing[];
Bytes worked_machine_code();

extern const char worked_basic_listing[];
Bytes worked_basic_program();

extern const char worked_disk_report[];
Bytes worked_disk(int tracks, bool error_bytes);

extern const char worked_tape_report[];
Bytes worked_tape();

extern const char worked_tune_report[];
Bytes worked_tune();

extern const char worked_container_report[];
Bytes worked_container();
