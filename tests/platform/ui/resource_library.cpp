// A static library that carries resources of its own, as the programs' libraries do.
namespace uitest {
int ResourceLibraryMarker() {
    return 500;
}
} // namespace uitest
