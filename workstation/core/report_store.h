#pragma once
// The report side file "rep" belongs to the report view: the document only
// opens and writes the file and hands the bytes over.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class IReportStore {
 public:
  virtual ~IReportStore() = default;
  // The contents of an existing "rep" file; false when the file is
  // damaged (what could be read is shown; the document keeps the file aside
  // before it is written over).
  virtual bool LoadReport(std::span<const std::uint8_t> bytes) = 0;
  // The report to store; nullopt stores nothing (the file is left alone).
  virtual std::optional<std::vector<std::uint8_t>> StoreReport() = 0;
};
