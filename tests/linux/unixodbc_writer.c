/* A unixODBC program that writes a user DSN's value over and over, as any program that
 * calls the installer API does: unixODBC takes no lock, truncates the DSN file and writes
 * it again for each call. For the tests that write beside it.
 *   unixodbc_writer SECTION COUNT    (COUNT 0: until SIGTERM, which ends it between
 *   two writes: a kill in the middle of one leaves the file cut short, unixODBC's way) */
#include <odbcinst.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

static volatile sig_atomic_t stop;

static void Stop(int signal) {
    (void)signal;
    stop = 1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s SECTION COUNT\n", argv[0]);
        return 2;
    }
    long count = strtol(argv[2], NULL, 10);
    signal(SIGTERM, Stop);
    SQLSetConfigMode(ODBC_USER_DSN);
    char value[32];
    for (long i = 0; !stop && (count == 0 || i < count); ++i) {
        snprintf(value, sizeof value, "%ld", i);
        if (!SQLWritePrivateProfileString(argv[1], "Count", value, "odbc.ini")) return 1;
    }
    return 0;
}
