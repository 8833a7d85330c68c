/*
 * Maps each Generator to its database generator name and reads, advances or sets that generator
 * with SQL built from the name. nextId and currentId share one GEN_ID query that differs only in
 * its step.
 */
#include "data/generators.h"

#include <string>

#include "data/database.h"

namespace mrx::data {

namespace {
constexpr std::array<Generator, 12> kAll = {
    Generator::TEKSICNO, Generator::MESKOD, Generator::THKFISNO, Generator::THSFISNO,
    Generator::HARNO,    Generator::MAKNO,  Generator::GECNO,    Generator::ODENO,
    Generator::EMKAYNO,  Generator::IRSNO,  Generator::YFISNO,   Generator::KSKAYNO,
};

// Step 1 advances the generator and returns the new value; step 0 returns the current value
// unchanged.
std::int64_t genId(Transaction& tr, Generator g, int step) {
    // The generator name comes from the fixed list above, never from input.
    const std::string sql = "SELECT GEN_ID(" + std::string(generatorName(g)) + "," +
                            std::to_string(step) + ") YENINO FROM RDB$DATABASE";
    Statement st(tr, sql);
    // RDB$DATABASE has exactly one row, so the query yields one value, read back under the alias
    // YENINO.
    st.one();
    return st.int64("YENINO");
}
}  // namespace

std::string_view generatorName(Generator g) {
    switch (g) {
    case Generator::TEKSICNO: return "GEN_TEKSICNO";
    case Generator::MESKOD: return "GEN_MESKOD";
    case Generator::THKFISNO: return "GEN_THKFISNO";
    case Generator::THSFISNO: return "GEN_THSFISNO";
    case Generator::HARNO: return "GEN_HARNO";
    case Generator::MAKNO: return "GEN_MAKNO";
    case Generator::GECNO: return "GEN_GECNO";
    case Generator::ODENO: return "GEN_ODENO";
    case Generator::EMKAYNO: return "GEN_EMKAYNO";
    case Generator::IRSNO: return "GEN_IRSNO";
    case Generator::YFISNO: return "GEN_YFISNO";
    case Generator::KSKAYNO: return "GEN_KSKAYNO";
    }
    // Reached only for a value outside the listed enumerators, which gets an empty name.
    return {};
}

const std::array<Generator, 12>& allGenerators() { return kAll; }

std::int64_t nextId(Transaction& tr, Generator g) { return genId(tr, g, 1); }

std::int64_t currentId(Transaction& tr, Generator g) { return genId(tr, g, 0); }

void setGenerator(Transaction& tr, Generator g, std::int64_t value) {
    const std::string sql =
        "SET GENERATOR " + std::string(generatorName(g)) + " TO " + std::to_string(value);
    // The value is written into the SQL text as decimal digits, and the statement runs without a
    // prepared handle.
    executeImmediate(tr, sql);
}

}  // namespace mrx::data
