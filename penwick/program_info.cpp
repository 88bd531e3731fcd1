// The writing aid's name as its windows show it.
namespace penwick {
extern const char* const kProgramName;
const char* const kProgramName = "Penwick";
} // namespace penwick
