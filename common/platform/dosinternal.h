// What the DOS service files share among themselves: the failure path with
// its critical-error hook, the fault-injection counters, the device table
// and the child-process helpers. Programs never include this file.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>

// What a failing call was doing, for the critical-error code of an EIO.
enum : int { DosAccessRead = 0, DosAccessWrite = 1, DosAccessDevice = 2 };

// Records the failure (DOS error and errno), calls the critical-error
// handler when the errno is one DOS reported that way, leaves errno set and
// returns -1. DosAccessDevice turns a missing node into "not ready".
int DosFail(int err, int access);
// DosFail for a call on a name: a name whose directory is missing is "path
// not found", as on DOS, where a missing name alone is "file not found".
int DosFailName(int err, int access, const char* name);
// Records a failure with a DOS error chosen by the caller (no handler).
int DosFailWith(int dosError, int err);
// The DOS error nearest to an errno.
int DosErrorFromErrno(int err, int access);

// Fault injection, consulted by every call of a kind DosInjectFault names
// before it does anything: counts the call, and gives the errno it must fail
// with (0: none), or kills the process when that was asked. A write of
// `bytes` raw bytes is also checked against the disk limit: the result is
// how many of them fit (all when there is no limit), counted as written.
int DosTakeFault(int kind);
int64_t DosTakeDiskAllowance(int64_t bytes);

// Devices. DosDeviceIndex gives 0..6 for LPT1..LPT3, COM1..COM4, or -1.
int DosDeviceIndex(const char* name);
// Opens the device with the open(2) flags of the mode (creation flags only
// reach a file a test put in its place); *fd is the descriptor, *child the
// spooler's process when LPT1 goes through lp (the descriptor is then a
// socket: write with MSG_NOSIGNAL), else 0. 0 or -1 (the failure already
// recorded, through the hook).
int DosOpenDevice(int index, int openFlags, int* fd, pid_t* child);

// Processes. The full path of a program: name itself when it holds '/',
// else the first executable regular file of that name along PATH.
int DosFindProgram(const char* name, char* buffer, int size);
// Starts the program (a full path) with the arguments and the default
// handling of every signal. With stdinFd >= 0 that descriptor is its input,
// its output goes to /dev/null and it runs in a process group of its own
// (a spooler); otherwise it shares the terminal. 0 with *pid, or an errno.
int DosSpawn(const char* path, char* const argv[], int stdinFd, pid_t* pid);
// Waits for the child (retrying on signals): exit status, 128 + signal,
// or -1.
int DosWaitChild(pid_t pid);

struct DosFileStatus;
// Attributes of what a stat found under that name (the name decides H).
uint8_t DosAttributesOf(const struct stat* st, const char* baseName);
// Fills the status record from a stat of a name whose last part is given.
void DosFillStatus(const struct stat* st, const char* baseName, DosFileStatus* status);
