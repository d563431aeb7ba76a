/* The three functions a host calls to use the EST03 stock report module,
 * in this order: DBSync once with its open database connection, then
 * Ex_F_REstoqueGeral as often as it likes, then LibExit before unloading.
 * Each returns 0 on success; on failure it returns 1 and, when an error
 * record was given, fills it with the message. */
#ifndef EST03_H
#define EST03_H

#ifdef __cplusplus
extern "C" {
#endif

#ifndef EST03_API
#define EST03_API __attribute__((visibility("default")))
#endif

/* The kinds of connection a host can hand over. */
enum { EST03_DRIVER_SQLITE3 = 1, EST03_DRIVER_LIBPQ = 2 };

typedef struct Est03Connection {
    int driver;   /* EST03_DRIVER_SQLITE3 or EST03_DRIVER_LIBPQ */
    void* handle; /* the host's open sqlite3* or PGconn*; the module never closes it */
} Est03Connection;

typedef struct Est03Error {
    char message[1024];
} Est03Error;

EST03_API int DBSync(Est03Error* error, const Est03Connection* connection, void* reserved);
EST03_API int Ex_F_REstoqueGeral(Est03Error* error, unsigned char modal);
EST03_API void LibExit(void);

#ifdef __cplusplus
}
#endif

#endif
