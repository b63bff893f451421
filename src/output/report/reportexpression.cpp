// Variables of a band report and the expressions that give their values.

#include "output/report/report.h"

#include <QLocale>

namespace pavrel::report {

namespace {

// Evaluation fails once variables nest this deep, so variables that name each other in a circle (a
// is b, b is a) end with ok set to false instead of recursing forever.
constexpr int MaxVariableDepth = 16;

} // namespace

// Doubles each quote so that readTerm reads the result back as one text: it's becomes 'it''s'.
QString Report::quoted(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

void Report::setVariable(const QString& name, const QString& expression)
{
    // Values set here win over the template's variables, because variableExpression looks here
    // first.
    m_variables.insert(name, expression);
}

QString Report::variableExpression(const QString& name) const
{
    const auto it = m_variables.find(name);
    if (it != m_variables.end())
        return it.value();
    // Among the template's variables, the first with the name wins.
    for (const auto& [n, value] : m_template.variables)
        if (n == name)
            return value;
    // A null string marks an unknown name; readTerm and variableValue test isNull, not isEmpty.
    return {};
}

namespace {

// Expressions of quoted texts, numbers and variable names joined by "+": what the program and
// the templates put into variables.
class Evaluator
{
public:
    explicit Evaluator(const Report& report) : m_report(report) {}

    QString run(const QString& expr, bool* ok, int depth)
    {
        bool good = depth < MaxVariableDepth;
        QString text;
        double sum = 0;
        bool allNumbers = true;
        int terms = 0;
        int i = 0;
        const int n = int(expr.size());
        auto skipBlanks = [&] {
            while (i < n && expr[i].isSpace())
                ++i;
        };
        skipBlanks();
        while (good && i < n) {
            // Every term after the first must follow a '+', so 1 2 or 1-2 fails.
            if (terms > 0) {
                if (expr[i] != QLatin1Char('+')) {
                    good = false;
                    break;
                }
                ++i;
                skipBlanks();
            }
            // A trailing '+' with nothing after it fails.
            if (i >= n) {
                good = false;
                break;
            }
            QString term;
            bool isNumber = false;
            // A false from readTerm ends the loop at the next check.
            good = readTerm(expr, i, depth, term, isNumber);
            if (isNumber)
                sum += term.toDouble();
            else
                allNumbers = false;
            text += term;
            ++terms;
            skipBlanks();
        }
        if (ok)
            *ok = good;
        // On failure the expression itself comes back, with ok false.
        if (!good)
            return expr;
        // Numbers add up only when every term is one and there are two or more: 1 + 2 gives 3, 1 +
        // 'a' gives 1a, and a lone 007 stays 007.
        if (allNumbers && terms > 1)
            return QString::number(sum, 'g', QLocale::FloatingPointShortest);
        return text;
    }

private:
    // The term at expr[i]: a quoted text ('' is one quote), a number, or a variable replaced by
    // its value; i moves past it. False when the term is unclosed, unknown or not understood.
    bool readTerm(const QString& expr, int& i, int depth, QString& term, bool& isNumber)
    {
        const int n = int(expr.size());
        if (expr[i] == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (expr[i] != QLatin1Char('\'')) {
                    term += expr[i++];
                } else if (i + 1 < n && expr[i + 1] == QLatin1Char('\'')) {
                    term += QLatin1Char('\'');
                    i += 2;
                } else {
                    ++i;
                    return true;
                }
            }
            return false;
        }
        if (expr[i].isDigit() || expr[i] == QLatin1Char('-') || expr[i] == QLatin1Char('.')) {
            const int start = i++;
            while (i < n && (expr[i].isDigit() || expr[i] == QLatin1Char('.')))
                ++i;
            term = expr.mid(start, i - start);
            term.toDouble(&isNumber);
            return isNumber;
        }
        if (expr[i].isLetter() || expr[i] == QLatin1Char('_')) {
            const int start = i;
            while (i < n && (expr[i].isLetterOrNumber() || expr[i] == QLatin1Char('_')))
                ++i;
            const QString sub = m_report.variableExpression(expr.mid(start, i - start));
            if (sub.isNull())
                return false;
            bool subOk = true;
            // A variable's value counts as a number when it reads as one, so a variable holding
            // '2' adds to 1 + a as 3.
            term = run(sub, &subOk, depth + 1);
            term.toDouble(&isNumber);
            return subOk;
        }
        return false;
    }

    const Report& m_report;
};

} // namespace

QString Report::evaluate(const QString& expression, bool* ok) const
{
    // Each call starts at depth 0 with a fresh Evaluator.
    return Evaluator(*this).run(expression, ok, 0);
}

QString Report::variableValue(const QString& name) const
{
    const QString expr = variableExpression(name);
    if (expr.isNull())
        return {};
    bool ok = false;
    const QString value = evaluate(expr, &ok);
    // An unknown variable and one whose expression fails both give a null string.
    return ok ? value : QString();
}

} // namespace pavrel::report
