#pragma once
// A database as the suite's other modules make it: the objects this program
// adds dropped again, last first. Only tests drop them; the program never does.

#include <string>
#include <vector>

#include "data/database.h"
#include "data/schema.h"
#include "data/upgrade.h"

namespace mrx::test {

inline void dropAdditions(data::Database& db,
                          const std::vector<data::SchemaAddition>& additions = data::programAdditions()) {
    using Kind = data::SchemaAddition::Kind;
    for (auto it = additions.rbegin(); it != additions.rend(); ++it) {
        std::string sql;
        switch (it->kind) {
            case Kind::Table: sql = "DROP TABLE " + it->table; break;
            case Kind::Column: sql = "ALTER TABLE " + it->table + " DROP " + it->name; break;
            case Kind::Index: sql = "DROP INDEX " + it->name; break;
            case Kind::Generator: sql = "DROP GENERATOR " + it->name; break;
        }
        data::Transaction tr(db);
        data::executeImmediate(tr, sql);
        tr.commit();
    }
}

}  // namespace mrx::test
