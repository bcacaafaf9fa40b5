#pragma once
// Jobs on a PostgreSQL server: a jobs database named by a connection URI
// ("postgresql://user@host:port/db?...") or a libpq connection string ("host=... dbname=...")
// wherever a jobs database file is named. The password comes from libpq's own places
// (PGPASSWORD, ~/.pgpass, a service file) or the name itself, and no message repeats it.
#include <string>

#include "core/Dispatch.h"

namespace kg::teststand {

struct Config;

// Whether `jobsDatabase` names a server rather than a file: it begins "postgresql://" or
// "postgres://", or it is a connection string (its first word is a keyword followed by "=").
// A file whose name looks like one is named with a folder before it ("./dbname=x.db").
bool namesJobServer(const std::string& jobsDatabase);

// The name with any password taken out (the URI's "user:password@" and "password=" parameter,
// the connection string's password keyword), as every message shows it.
std::string withoutPassword(const std::string& jobsDatabase);

// goJobData over the server `cfg.jobsDatabase` names: the same members, query contract, cell
// conversions and budgets as over an SQLite file.
Ref<Object> makeServerJobData(const Config& cfg);

}  // namespace kg::teststand
