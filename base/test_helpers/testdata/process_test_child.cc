// A small program that the process tests launch. argv[1] names what to do:
//   exit N            exit with code N
//   cat               copy stdin to stdout until end of file
//   write-fd FD TEXT  write TEXT to descriptor FD
//   is-closed FD      exit 0 when FD is not open, else 1
//   group-leader      exit 0 when this process leads its process group
//   env NAME          print NAME's value, or "<unset>"
//   pwd               print the current directory
//   argv0             print argv[0]
//   hang              wait for a signal forever
//   ignore-term       ignore SIGTERM, print "ready", then wait forever
//   read-shm FD SIZE  map SIZE bytes of FD read-only and print them
//   write-shm FD      map 4 bytes of FD read-write, write "abcd", exit 0

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

int Hang() {
  for (;;)
    pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return 2;
  const char* command = argv[1];

  if (!strcmp(command, "exit") && argc == 3)
    return atoi(argv[2]);

  if (!strcmp(command, "cat")) {
    char buf[4096];
    ssize_t n;
    while ((n = read(STDIN_FILENO, buf, sizeof(buf))) > 0) {
      if (write(STDOUT_FILENO, buf, static_cast<size_t>(n)) != n)
        return 1;
    }
    return n == 0 ? 0 : 1;
  }

  if (!strcmp(command, "write-fd") && argc == 4) {
    size_t len = strlen(argv[3]);
    return write(atoi(argv[2]), argv[3], len) == static_cast<ssize_t>(len) ? 0 : 1;
  }

  if (!strcmp(command, "is-closed") && argc == 3)
    return (fcntl(atoi(argv[2]), F_GETFD) == -1 && errno == EBADF) ? 0 : 1;

  if (!strcmp(command, "group-leader"))
    return getpgrp() == getpid() ? 0 : 1;

  if (!strcmp(command, "env") && argc == 3) {
    const char* value = getenv(argv[2]);
    printf("%s", value ? value : "<unset>");
    return 0;
  }

  if (!strcmp(command, "pwd")) {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof(buf)))
      return 1;
    printf("%s", buf);
    return 0;
  }

  if (!strcmp(command, "argv0")) {
    printf("%s", argv[0]);
    return 0;
  }

  if (!strcmp(command, "hang"))
    return Hang();

  if (!strcmp(command, "ignore-term")) {
    signal(SIGTERM, SIG_IGN);
    printf("ready\n");
    fflush(stdout);
    return Hang();
  }

  if (!strcmp(command, "read-shm") && argc == 4) {
    size_t size = static_cast<size_t>(atoi(argv[3]));
    void* memory = mmap(nullptr, size, PROT_READ, MAP_SHARED, atoi(argv[2]), 0);
    if (memory == MAP_FAILED)
      return 1;
    fwrite(memory, 1, size, stdout);
    return 0;
  }

  if (!strcmp(command, "write-shm") && argc == 3) {
    void* memory = mmap(nullptr, 4, PROT_READ | PROT_WRITE, MAP_SHARED, atoi(argv[2]), 0);
    if (memory == MAP_FAILED)
      return 1;
    memcpy(memory, "abcd", 4);
    return 0;
  }

  return 2;
}
