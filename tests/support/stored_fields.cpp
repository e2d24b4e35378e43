// Files whose stored fields hold what a terminal would act on, shared by
// the unit, end-to-end, terminal, preview and browser tests.
#include "stored_fields.h"

Bytes latin1_tune()
{
    return psid_header("Sch\xF6ne Gr\xFC\xDF" "e", "Chris H\xFClsbeck", "1989 A\xA0" "B", 3, 2, 0x1000, 0x1003);
}

Bytes hostile_tune()
{
    return psid_header("\x1B]0;PWNED\x07\x1B[2J\x1B[31m", "\x1B[5m\x9B" "31mX\x7F",
                       "\x1B]52;c;UFdORUQ=\x07\x1B", 1, 1, 0x1000, 0x1003);
}

Bytes hostile_tape()
{
    T64Builder tape(text_bytes("\x1B]0;PWNED\x07\x9B" "2J\x1B[31mTAPE\x1B"), 2, 2);
    tape.entry(0, 1, 0x82, 0x0801, 0x0829, hex("41 A0 42 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0"));
    tape.entry(1, 1, 0x82, 0xC000, 0xC0FF, padded("\x1B[31mRED\x07\x9B" "2J", 16, 0x20));
    return tape.bytes;
}

Bytes padded_container()
{
    Bytes bytes = text_bytes("C64File");
    bytes.push_back(0);
    const Bytes name = padded("HELLO", 16, 0xA0);
    bytes.insert(bytes.end(), name.begin(), name.end());
    const Bytes rest = hex("00 00 01 08 00 00");
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}
