// The logical functions: IF, IFERROR, AND, OR, NOT, TRUE and FALSE.
#include <string>
#include <vector>

#include "tools/workbook/formulaeval.h"

namespace kelvor::workbook::formulaeval {

// A condition of IF and NOT: a number or TRUE/FALSE; a text is beyond.
Value Evaluator::condition(const Arg& a) {
    // Text is turned away before tonumber, which could otherwise read one such as "1" as a number.
    // Callers still have to test the result for an error before using its x.
    const Value v = scalar(a);
    if (v.kind == Value::text) return unsupported();
    return tonumber(v);
}

// IF, IFERROR, AND, OR, NOT, TRUE and FALSE.
Value Evaluator::logiccall(const std::string& name, const std::vector<Arg>& args) {
    const std::size_t n = args.size();
    if (name == "IF") {
        if (!arity(args, 2, 3)) return unsupported();
        const Value c = condition(args[0]);
        if (c.kind == Value::error) return c;
        // Only the chosen branch is read, so an error value in the other one does not reach the
        // result.
        if (c.x != 0) return scalar(args[1]);
        return n == 3 ? scalar(args[2]) : Value::boolean(false);
    }
    if (name == "IFERROR") {
        if (!arity(args, 2, 2)) return unsupported();
        const Value v = scalar(args[0]);
        return v.kind == Value::error ? scalar(args[1]) : v;
    }
    if (name == "AND" || name == "OR") {
        if (n == 0) return unsupported();
        // These start as the results for an empty list, so seen has to record whether a number
        // ever arrived.
        bool any = false, all = true, seen = false;
        for (const Arg& a : args) {
            std::vector<Value> values;
            if (a.isrange)
                for (const auto& cell : a.cells) values.push_back(cell.second);
            else
                values.push_back(a.value);
            for (const Value& v : values) {
                // There is no early exit once the answer is settled: with OR(TRUE, x), an error in
                // x is still returned.
                if (v.kind == Value::error) return v;
                if (v.kind == Value::text) {
                    // A text given directly puts the formula beyond the evaluator, while one
                    // inside a range is passed over.
                    if (!a.isrange) return unsupported();
                    continue;
                }
                if (v.kind != Value::number) continue;
                seen = true;
                any = any || v.x != 0;
                all = all && v.x != 0;
            }
        }
        // Reached when the arguments gave only blanks or range texts, where all would still be
        // true and AND would wrongly answer TRUE.
        if (!seen) return Value::err("#VALUE!");
        return Value::boolean(name == "AND" ? all : any);
    }
    if (name == "NOT") {
        if (!arity(args, 1, 1)) return unsupported();
        const Value v = condition(args[0]);
        if (v.kind == Value::error) return v;
        return Value::boolean(v.x == 0);
    }
    return n == 0 ? Value::boolean(name == "TRUE") : unsupported();  // TRUE or FALSE
}

}  // namespace kelvor::workbook::formulaeval
