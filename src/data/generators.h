#pragma once
// Number generators of the main database. Numbers that must be unique across
// desks are drawn immediately before the insert that uses them.

#include <array>
#include <cstdint>
#include <string_view>

namespace mrx::data {

class Transaction;

enum class Generator {
    TEKSICNO,
    MESKOD,
    THKFISNO,
    THSFISNO,
    HARNO,
    MAKNO,
    GECNO,
    ODENO,
    EMKAYNO,
    IRSNO,
    YFISNO,
    KSKAYNO,
};

// "GEN_" + name, as the database spells it.
[[nodiscard]] std::string_view generatorName(Generator g);
[[nodiscard]] const std::array<Generator, 12>& allGenerators();

// Draws the next number (step 1).
[[nodiscard]] std::int64_t nextId(Transaction& tr, Generator g);
// Reads the current value without advancing it (step 0).
[[nodiscard]] std::int64_t currentId(Transaction& tr, Generator g);
// Sets the generator to a value (the receipt-number counter is set by hand).
void setGenerator(Transaction& tr, Generator g, std::int64_t value);

}  // namespace mrx::data
