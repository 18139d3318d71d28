#pragma once
// A simulated recorder for demonstration: a recorder in reach whose ECG
// memory holds `minutes` of generated ECG (tools/ecgsynth) and whose
// blood-pressure memory holds a few measurements (tools/cuffsynth), behind
// a simulated antenna that owns it.

#include <memory>

#include "tools/simrecorder/sim_recorder.h"

namespace simrecorder {

class DemoAntenna : public SimAntenna {
 public:
  explicit DemoAntenna(double minutes = 20.0, std::string serial = "PLRBT001");
  SimRecorder& Recorder() { return m_recorder; }

 private:
  SimRecorder m_recorder;
};

}  // namespace simrecorder

namespace simrecorder {

// The recorder records `samples` (interleaved, 400 instants a second) as a
// monitoring programmed by a new study would: the memory's header takes
// the clock and the patient name the recorder was given (commands 5 and 7),
// the status names the same start and the duration.
void SimulateMonitoring(SimRecorder& recorder, std::vector<std::int16_t> samples);

}  // namespace simrecorder
