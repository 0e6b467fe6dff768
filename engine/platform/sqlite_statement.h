#pragma once
// Small helpers for the platform's SQLite tables (the store's entries, the publisher's reports).
#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// A prepared statement that finalizes itself.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement() { sqlite3_finalize(s_); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool Prepare(sqlite3* db, const char* sql, unsigned flags = SQLITE_PREPARE_PERSISTENT) {
    return sqlite3_prepare_v3(db, sql, -1, flags, &s_, nullptr) == SQLITE_OK;
  }
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// A column as text, NUL bytes and all; empty for NULL.
inline std::string ColumnString(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// An empty string_view may have a null data pointer, which SQLite would bind as NULL.
inline int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace engine
