// ecgsynth: writes a synthetic three-lead ECG record and its truth file.
//
//   ecgsynth [--minutes N] [--seed S] [--noise RMS] [--sinus] [--rhythm] [--format kx7|ecg] OUT.kx7
//
// --rhythm adds rate episodes (TACHY, BRADY, RIGID), S-T episodes (STDOWN,
// STUP, on every lead) and a sleep period (SLEEP, a slower rate; its times
// go into the record's patient block) to the rhythm.
// OUT.kx7 (or the monitor file OUT.ecg) holds the signal; OUT.truth one line
// per beat ("frame class") and one per episode ("episode KIND start length").

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fileio.h"
#include "platform/oletime.h"
#include "tools/ecgsynth/synth_model.h"
#include "tools/ecgsynth/synth_monitor_file.h"
#include "tools/ecgsynth/synth_record.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ecgsynth [--minutes N] [--seed S] [--noise RMS] [--sinus] [--rhythm] "
               "[--format kx7|ecg] OUT.kx7\n");
  return 2;
}

bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
  ecgsynth::Options options;
  std::string format = "kx7";
  fs::path out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    double v = 0.0;
    if ((a == "--minutes" || a == "--seed" || a == "--noise" || a == "--format") && i + 1 < argc) {
      const char* value = argv[++i];
      if (a == "--format") {
        format = value;
        continue;
      }
      if (!ParseNumber(value, v) || v < 0) return Usage();
      if (a == "--minutes") options.minutes = v;
      if (a == "--seed") options.seed = static_cast<std::uint32_t>(v);
      if (a == "--noise") options.noiseRms = v;
    } else if (a == "--sinus") {
      options.events = false;
    } else if (a == "--rhythm") {
      options.rhythmEpisodes = true;
    } else if (!a.empty() && a[0] != '-' && out.empty()) {
      out = a;
    } else {
      return Usage();
    }
  }
  if (out.empty() || (format != "kx7" && format != "ecg")) return Usage();
  if (options.minutes > 48 * 60) {
    std::fprintf(stderr, "ecgsynth: at most 48 hours (2880 minutes)\n");
    return 2;
  }

  const ecgsynth::Schedule schedule = ecgsynth::MakeSchedule(options);
  // A fixed start time keeps the output reproducible: 2024-03-12 09:00 local.
  const platform::DateTime start{2024, 3, 12, 9, 0, 0};
  std::error_code ec;
  fs::path signalPath = out;
  if (format == "ecg") {
    signalPath.replace_extension(".ecg");
    if (!ecgsynth::WriteSynthMonitorFile(signalPath, schedule, options, start, &ec)) {
      std::fprintf(stderr, "ecgsynth: cannot write %s: %s\n", signalPath.c_str(), ec.message().c_str());
      return 1;
    }
  } else if (!ecgsynth::WriteSynthRecord(signalPath, schedule, options, platform::MakeLocalTime(start).value_or(0),
                                         &ec)) {
    std::fprintf(stderr, "ecgsynth: cannot write %s: %s\n", signalPath.c_str(), ec.message().c_str());
    return 1;
  }

  fs::path truthPath = out;
  truthPath.replace_extension(".truth");
  if (!platform::WriteFileAtomic(truthPath, ecgsynth::FormatTruth(schedule), &ec)) {
    std::fprintf(stderr, "ecgsynth: cannot write %s: %s\n", truthPath.c_str(), ec.message().c_str());
    return 1;
  }
  std::printf("%s: %lld frames, %zu beats, %zu episodes\n", signalPath.c_str(),
              static_cast<long long>(schedule.frames), schedule.beats.size(), schedule.episodes.size());
  return 0;
}
