/* A preloaded library (LD_PRELOAD) that counts the frames a program presents, for
 * measuring a game from outside, ours or another one, with no help from its code: it
 * wraps SDL_GL_SwapWindow (SDL 2), SDL_GL_SwapBuffers (SDL 1.2) and glXSwapBuffers, and
 * after chosen swaps appends one line to a file:
 *   SWAP-NUMBER WALL-NS CPU-US MAXRSS-KB MINOR-FAULTS
 * wall clock (CLOCK_REALTIME, so the starter can take its own start time), user+sys time
 * of the whole process (all threads), its peak resident set so far and the page faults it
 * has taken so far that needed no disk (memory the kernel had to hand it anew: a heap
 * given back and taken again shows as faults every frame).
 *
 *   PELLIX_SWAP_LOG    the file (nothing is counted without it)
 *   PELLIX_SWAP_MARKS  swap numbers to note, separated by commas or spaces ("1,10,100")
 *   PELLIX_SWAP_EVERY  note every so many swaps as well, for a program driven from outside
 *                      whose frame numbers are not known beforehand
 *   PELLIX_SWAP_EXIT   after this swap the process ends at once (status 0), for a
 *                      program that cannot be told to quit after N frames
 *
 * A swap made from inside another wrapped swap (SDL calling GLX) counts once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

enum { kMaxMarks = 64 };

static long s_marks[kMaxMarks];
static int s_markCount = -1; /* -1: not read yet */
static long s_exitAfter;
static long s_every;
static long s_swaps;
static int s_depth;
static const char* s_log;

static void ReadSettings(void) {
  s_markCount = 0;
  s_log = getenv("PELLIX_SWAP_LOG");
  const char* marks = getenv("PELLIX_SWAP_MARKS");
  const char* exitAfter = getenv("PELLIX_SWAP_EXIT");
  const char* every = getenv("PELLIX_SWAP_EVERY");
  s_exitAfter = exitAfter ? strtol(exitAfter, NULL, 10) : 0;
  s_every = every ? strtol(every, NULL, 10) : 0;
  while (marks && *marks && s_markCount < kMaxMarks) {
    char* end = NULL;
    long n = strtol(marks, &end, 10);
    if (end == marks) {
      ++marks;
      continue;
    }
    s_marks[s_markCount++] = n;
    marks = end;
  }
}

static void Note(void) {
  struct timespec now;
  struct rusage usage;
  clock_gettime(CLOCK_REALTIME, &now);
  getrusage(RUSAGE_SELF, &usage);
  long long cpu = (long long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                  usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  FILE* f = fopen(s_log, "a");
  if (!f) return;
  fprintf(f, "%ld %lld %lld %ld %ld\n", s_swaps, (long long)now.tv_sec * 1000000000LL + now.tv_nsec, cpu,
          usage.ru_maxrss, usage.ru_minflt);
  fclose(f);
}

/* Counts one presented frame (outermost wrapper only); notes it and ends the process
 * when asked to. */
static void Counted(void) {
  if (s_markCount < 0) ReadSettings();
  if (!s_log || s_depth > 0) return;
  ++s_swaps;
  int noted = s_every > 0 && s_swaps % s_every == 0;
  for (int i = 0; i < s_markCount; ++i)
    if (s_marks[i] == s_swaps) noted = 1;
  if (noted || s_swaps == s_exitAfter) Note();
  if (s_exitAfter > 0 && s_swaps >= s_exitAfter) _exit(0);
}

static void* Next(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (!f) {
    fprintf(stderr, "swap_counter: no %s to wrap\n", name);
    _exit(127);
  }
  return f;
}

void SDL_GL_SwapWindow(void* window) {
  static void (*next)(void*);
  if (!next) *(void**)&next = Next("SDL_GL_SwapWindow");
  ++s_depth;
  next(window);
  --s_depth;
  Counted();
}

void SDL_GL_SwapBuffers(void) {
  static void (*next)(void);
  if (!next) *(void**)&next = Next("SDL_GL_SwapBuffers");
  ++s_depth;
  next();
  --s_depth;
  Counted();
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static void (*next)(void*, unsigned long);
  if (!next) *(void**)&next = Next("glXSwapBuffers");
  ++s_depth;
  next(display, drawable);
  --s_depth;
  Counted();
}
