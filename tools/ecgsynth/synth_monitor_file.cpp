/*
 * Writes a schedule as a monitor file by giving the file writer a callback that supplies samples
 * on request. The callback copies from one buffered piece and renders the next when a request runs
 * past it. Requests therefore have to move forward without gaps between pieces; otherwise inOrder
 * is cleared, and the written file is removed and reported as invalid_argument.
 */
#include "tools/ecgsynth/synth_monitor_file.h"

#include <algorithm>
#include <vector>

#include "tools/ecgfile/ecg_file_writer.h"

namespace ecgsynth {

bool WriteSynthMonitorFile(const std::filesystem::path& path, const Schedule& schedule, const Options& options,
                           const platform::DateTime& start, std::error_code* ec) {
  // The blocks ask for their frames in order; they are served from pieces
  // rendered as the record writer renders them.
  Renderer renderer(schedule, options);
  std::vector<std::int16_t> piece;
  std::int64_t pieceStart = 0;
  bool inOrder = true;
  const ecgfile::FrameSource source = [&](std::uint64_t first, std::span<std::int16_t> frames) {
    auto at = static_cast<std::int64_t>(first);
    // Earlier pieces are gone, as the renderer can't go back; a repeat within the current piece is
    // still served.
    if (at < pieceStart) inOrder = false;
    for (std::size_t done = 0; done < frames.size() && inOrder;) {
      const std::int64_t pieceEnd = pieceStart + static_cast<std::int64_t>(piece.size() / kLeads);
      if (at >= pieceEnd) {
        if (at != pieceEnd) inOrder = false;
        pieceStart = pieceEnd;
        piece.resize(static_cast<std::size_t>(std::min(kRecordPieceFrames, schedule.frames - pieceStart)) * kLeads);
        // Past the schedule's end no frames are left, and without this exit the loop would never
        // advance.
        if (piece.empty()) break;
        renderer.Render(piece);
        continue;
      }
      const std::size_t from = static_cast<std::size_t>(at - pieceStart) * kLeads;
      const std::size_t n = std::min(frames.size() - done, piece.size() - from);
      std::copy_n(piece.begin() + static_cast<std::ptrdiff_t>(from), n, frames.begin() + static_cast<std::ptrdiff_t>(done));
      done += n;
      at += static_cast<std::int64_t>(n / kLeads);
    }
  };
  ecgfile::EcgFileOptions fileOptions;
  fileOptions.recordUnits = true;
  const bool written = ecgfile::WriteEcgFile(path, static_cast<std::uint64_t>(schedule.frames), source, start,
                                             ecgfile::DefaultCard(), fileOptions, ec);
  if (written && !inOrder) {
    std::filesystem::remove(path);
    if (ec) *ec = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  return written;
}

}  // namespace ecgsynth
