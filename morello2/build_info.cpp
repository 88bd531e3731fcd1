// The suite's version, shown in the trace log and the about box.
namespace morello2 {
extern const char* const kVersionText;
const char* const kVersionText = "Tellaro 2.0";
} // namespace morello2
