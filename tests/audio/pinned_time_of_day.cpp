// Preloaded into the game by the speaker's end-to-end tests, so that a round's outcome is the
// same on every run: the time of day the game itself reads (for its random seed) is
// PINNED_TIME_OF_DAY_MS milliseconds after midnight UTC (run it with TZ=UTC). Calls from the
// libraries keep the real clock, so their timed waits still work.
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <ctime>

namespace {

bool calledFromMainProgram(void* caller) {
    static void* mainProgram = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    Dl_info info{};
    link_map* object = nullptr;
    return dladdr1(caller, &info, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP) != 0 && object == mainProgram;
}

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* time) {
    static auto real = reinterpret_cast<int (*)(clockid_t, timespec*)>(dlsym(RTLD_NEXT, "clock_gettime"));
    int result = real(clock, time);
    const char* pinned = std::getenv("PINNED_TIME_OF_DAY_MS");
    if (result == 0 && clock == CLOCK_REALTIME && pinned != nullptr && calledFromMainProgram(__builtin_return_address(0))) {
        long long ms = std::atoll(pinned);
        time->tv_sec = static_cast<time_t>(ms / 1000);
        time->tv_nsec = static_cast<long>(ms % 1000) * 1000000;
    }
    return result;
}
