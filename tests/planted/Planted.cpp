// A library left in a folder for the program to pick up. It stands in for
// one the program needs (the tests copy it in as libfontconfig.so.1): should
// the dynamic loader ever take it, the program ends before its main() with
// status 97, or, where the loader misses the functions it looks for in it,
// with the loader's own error (status 127). Either way not the status the
// program would give.
#include <unistd.h>

namespace {

__attribute__((constructor)) void runWhenLoaded() {
    static constexpr char Note[] = "planted library loaded\n";
    [[maybe_unused]] const auto written = ::write(2, Note, sizeof Note - 1);
    ::_exit(97);
}

} // namespace
