/* An allocator put in front of the system's with LD_PRELOAD, for the crash-save tests: every
 * allocation and release takes one lock, and an allocation of the agreed size faults while holding
 * it, as a fault inside a damaged allocator would. Anything in the faulted process that allocates
 * afterwards waits on that lock for ever; the crash save must not. */
#define _GNU_SOURCE
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

/* The size app/crash_save.h names APP_TESTFAULT_MALLOC_BYTES. */
#define FAULT_BYTES ((size_t)0x7E57FA)

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void __libc_free(void*);

static pthread_mutex_t s_lock = PTHREAD_MUTEX_INITIALIZER;
static volatile uintptr_t s_nowhere = 0;

void* malloc(size_t n)
{
    pthread_mutex_lock(&s_lock);
    if (n == FAULT_BYTES) *(volatile int*)s_nowhere = 1; /* faults with the lock held */
    void* p = __libc_malloc(n);
    pthread_mutex_unlock(&s_lock);
    return p;
}

void* calloc(size_t count, size_t n)
{
    pthread_mutex_lock(&s_lock);
    void* p = __libc_calloc(count, n);
    pthread_mutex_unlock(&s_lock);
    return p;
}

void* realloc(void* old, size_t n)
{
    pthread_mutex_lock(&s_lock);
    void* p = __libc_realloc(old, n);
    pthread_mutex_unlock(&s_lock);
    return p;
}

void free(void* p)
{
    pthread_mutex_lock(&s_lock);
    __libc_free(p);
    pthread_mutex_unlock(&s_lock);
}
