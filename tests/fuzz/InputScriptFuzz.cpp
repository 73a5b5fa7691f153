// Input scripts (and recordings): any bytes read as a script and applied for two frames.
#include "engine/input/InputScript.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pt::Engine& engine = pt::fuzz::SharedEngine();
  auto& script = engine.GetService<pt::InputScript>();
  script.LoadText(pt::fuzz::Text(data, size), "fuzz.jsonl");
  engine.Frame();
  engine.Frame();
  return 0;
}
