// The program's name as its windows show it.
namespace morello2 {
extern const char* const kProgramName;
const char* const kProgramName = "Morello2";
} // namespace morello2
