// Preloaded into headless Chromium for two-core measurements: the processor count follows the
// CPU affinity, so SwiftShader and Chromium size their thread pools for the cores they may use,
// as on a machine with that many cores (otherwise fifteen render threads share two cores).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sched.h>
#include <unistd.h>

long sysconf(int name) {
    static long (*real)(int);
    if (!real)
        real = (long (*)(int))dlsym(RTLD_NEXT, "sysconf");
    if (name == _SC_NPROCESSORS_ONLN || name == _SC_NPROCESSORS_CONF) {
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0)
            return CPU_COUNT(&set);
    }
    return real(name);
}
