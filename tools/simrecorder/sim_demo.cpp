#include "tools/simrecorder/sim_demo.h"

#include <ctime>

#include "platform/oletime.h"
#include "tools/cuffsynth/adf_builder.h"
#include "tools/cuffsynth/cuff_trace.h"
#include "tools/ecgsynth/synth_model.h"
#include "tools/simrecorder/sim_memory.h"

namespace simrecorder {

DemoAntenna::DemoAntenna(double minutes, std::string serial) : SimAntenna(std::move(serial)) {
  ecgsynth::Options options;
  options.minutes = minutes;
  options.seed = 23;
  const ecgsynth::Schedule schedule = ecgsynth::MakeSchedule(options);
  ecgsynth::Renderer renderer(schedule, options);
  EcgMemorySpec spec;
  spec.samples.resize(static_cast<std::size_t>(schedule.frames) * 3);
  renderer.Render(spec.samples);
  const platform::DateTime now = platform::LocalTime(std::time(nullptr) - static_cast<std::int64_t>(minutes * 60));
  spec.start = {static_cast<std::uint8_t>(now.second), static_cast<std::uint8_t>(now.minute),
                static_cast<std::uint8_t>(now.hour),   static_cast<std::uint8_t>(now.day),
                static_cast<std::uint8_t>(now.month),  static_cast<std::uint16_t>(now.year), 24};
  spec.patientName = "Демонстрация";
  m_recorder.state.ecgImage = BuildEcgMemory(spec).image;
  m_recorder.state.duration5s = static_cast<std::uint16_t>(minutes * 12);
  m_recorder.state.startClock = {spec.start.seconds, spec.start.minutes, spec.start.hours, spec.start.day,
                                 spec.start.month,   static_cast<std::uint8_t>(spec.start.year),
                                 static_cast<std::uint8_t>(spec.start.year >> 8)};
  cuffsynth::AdfImageSpec bp;
  for (int i = 0; i < 4; ++i) {
    cuffsynth::AdfMeasurement m;
    m.startSeconds = static_cast<std::uint32_t>(i * minutes * 60 / 4 + 30);
    cuffsynth::CuffTraceSpec trace;
    m.samples = cuffsynth::GenerateCuffTrace(trace);
    bp.measurements.push_back(std::move(m));
  }
  m_recorder.state.bpImage = cuffsynth::BuildAdfImage(bp);
  AddRecorder(&m_recorder);
}

}  // namespace simrecorder
