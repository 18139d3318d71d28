/*
 * Fills a simulated recorder with generated content, either at construction for a demonstration or
 * on request for a programmed study. The constructor renders one ECG and uses it twice, for the
 * memory image and for the live stream, then adds cuff measurements and registers the recorder
 * with the antenna. SimulateMonitoring works on an existing recorder and builds the memory header
 * from the clock and patient area already in its state, so those have to be stored before it is
 * called.
 */
#include "tools/simrecorder/sim_demo.h"

#include <algorithm>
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
  // Set back by the recording's length, so that it ends about now.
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
    // One measurement 30 s into each quarter: for 20 minutes at 30, 330, 630 and 930 s.
    m.startSeconds = static_cast<std::uint32_t>(i * minutes * 60 / 4 + 30);
    cuffsynth::CuffTraceSpec trace;
    m.samples = cuffsynth::GenerateCuffTrace(trace);
    bp.measurements.push_back(std::move(m));
  }
  m_recorder.state.bpImage = cuffsynth::BuildAdfImage(bp);
  // The live check shows the first minute of the same ECG, at its own pace.
  const std::size_t live = std::min<std::size_t>(spec.samples.size(), 400 * 60 * 3);
  m_recorder.state.liveSignal.resize(live);
  // LiveBytes sends only the low 12 bits, so an unclamped 2048 would arrive as -2048.
  for (std::size_t i = 0; i < live; ++i)
    m_recorder.state.liveSignal[i] = static_cast<std::int16_t>(std::clamp<int>(spec.samples[i], -2048, 2047));
  SetRealTimeLive(true);
  AddRecorder(&m_recorder);
}

}  // namespace simrecorder

namespace simrecorder {

void SimulateMonitoring(SimRecorder& recorder, std::vector<std::int16_t> samples) {
  RecorderState& s = recorder.state;
  EcgMemorySpec spec;
  // Counted before the samples are moved away on the next line.
  const std::int64_t instants = static_cast<std::int64_t>(samples.size() / 3);
  spec.samples = std::move(samples);
  spec.start = RecorderClock::Decode(s.clock.data());
  RecorderPatientArea area;
  area.bytes = s.patientArea;
  spec.patientName = area.Name();
  s.ecgImage = BuildEcgMemory(spec).image;
  std::copy_n(s.clock.begin(), 7, s.startClock.begin());
  // One unit is 5 s, or 2000 instants: 480000 instants give 240. The cap keeps a long recording
  // from wrapping and from reaching 0xFFFF, the state's initial value.
  s.duration5s = static_cast<std::uint16_t>(std::min<std::int64_t>(instants / (5 * 400), 0xFFFE));
}

}  // namespace simrecorder
