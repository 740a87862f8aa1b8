// A run's whole state as bytes, between two of its batches: the machine
// (memory, registers, keyboard buffer, clock and key-test count), the
// program's storage (its state record, random source and services) and where
// the run stands. A saved run is put back into a fresh machine and goes on
// exactly as the run it was saved from would have gone on.
//
// The bytes start with a mark and a format version and end with a CRC-32 of
// everything before it, so a state that is damaged, cut short or of another
// version is refused before any of it is used.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/program_run/program_run.h"

namespace linetrail::host {

constexpr std::uint16_t kSavedRunVersion = 1;

std::vector<std::uint8_t> save_run(const ProgramRun& run);

// Puts `bytes` back into `run`, its machine and the program: empty on
// success; else a short reason (one line) and nothing changed.
std::string restore_run(std::span<const std::uint8_t> bytes, ProgramRun& run);

}  // namespace linetrail::host
