/* Loaded into a game with LD_PRELOAD by tools/startup_compare.py: notes when each frame is
 * presented (SDL2's SDL_GL_SwapWindow, SDL 1.2's SDL_GL_SwapBuffers, the calls a game
 * makes itself) as milliseconds since the launcher's clock reading FIRST_FRAMES_T0_NS
 * (CLOCK_MONOTONIC), with the peak resident memory so far and the CPU time of the
 * presenting thread and of the whole process. One line per frame, "frame ms peak_kb
 * thread_cpu_ms process_cpu_ms", to the file FIRST_FRAMES_OUT. With FIRST_FRAMES_EXIT_AT
 * the program ends right after that frame, with FIRST_FRAMES_EXIT_AFTER_MS after the first
 * frame presented that late (for a game that has no frame limit of its own).
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long t0;
static int frames, exitAt = -1;
static double exitAfterMs = -1;
static FILE* out;

static double Ms(clockid_t clock, long long origin) {
  struct timespec t;
  clock_gettime(clock, &t);
  return ((long long)t.tv_sec * 1000000000LL + t.tv_nsec - origin) / 1e6;
}

static long PeakKb(void) {
  FILE* f = fopen("/proc/self/status", "r");
  char line[256];
  long kb = 0;
  while (f && fgets(line, sizeof line, f))
    if (strncmp(line, "VmHWM:", 6) == 0) kb = atol(line + 6);
  if (f) fclose(f);
  return kb;
}

static void Presented(void) {
  if (!out) {
    const char* s = getenv("FIRST_FRAMES_T0_NS");
    t0 = s ? atoll(s) : 0;
    s = getenv("FIRST_FRAMES_EXIT_AT");
    if (s) exitAt = atoi(s);
    s = getenv("FIRST_FRAMES_EXIT_AFTER_MS");
    if (s) exitAfterMs = atof(s);
    s = getenv("FIRST_FRAMES_OUT");
    out = fopen(s ? s : "/dev/stderr", "w");
    if (!out) return;
  }
  ++frames;
  const double now = Ms(CLOCK_MONOTONIC, t0);
  fprintf(out, "%d %.1f %ld %.1f %.1f\n", frames, now, PeakKb(), Ms(CLOCK_THREAD_CPUTIME_ID, 0),
          Ms(CLOCK_PROCESS_CPUTIME_ID, 0));
  fflush(out);
  if (frames == exitAt || (exitAfterMs >= 0 && now >= exitAfterMs)) _exit(0);
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  Presented();
}

void SDL_GL_SwapBuffers(void) {
  static void (*real)(void);
  if (!real) real = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
  real();
  Presented();
}
