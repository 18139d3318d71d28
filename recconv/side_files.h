#pragma once
// The side files of a converted record.
//
// Activity file ("acc"): 0 the monitor file's device header (512 B); 512
// the patient card (512 B); 1024 "accelerometr" (no NUL); 1036 u8 1;
// 1040 u32 samples per ECG block (of the last good block); zeros to 1535;
// from 1536 one activity byte per good ECG block.
// BP file ("ad"): an archive count, then the 132-byte S_AD records.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "monprog/patients/patient_card.h"
#include "recconv/monitor_file.h"
#include "workstation/core/s_ad.h"

// The activity path: the record path up to and including its last dot,
// then "acc" (the BP path likewise with "ad").
std::filesystem::path SidePath(const std::filesystem::path& record, std::string_view extension);

std::vector<std::uint8_t> BuildActivityFile(const MonitorHeader& header, const PatientCard& card,
                                            int samplesPerBlock,
                                            const std::vector<std::uint8_t>& values);

std::vector<std::uint8_t> BuildBpFile(const std::vector<S_AD>& measurements);
