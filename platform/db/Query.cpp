// Query: text and parameters, preparing (once per text) through the
// database's connection, running, buffering and navigating the rows.
#include "platform/db/Query.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Translator.h"
#include "platform/db/WipeText.h"

#include <QScopeGuard>
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace db {

namespace {
constexpr int kMisuse = 21; // SQLITE_MISUSE: the caller broke a rule of this layer
}

Query::Query(Database* database) : database_(database) {}
Query::Query(const QString& databaseName) : databaseName_(databaseName) {}

Query::~Query()
{
    close();
    releaseStatements();
}

void Query::setDatabase(Database* database)
{
    close();
    releaseStatements();
    database_ = database;
}

// The pointer must be cleared here, because resolveDatabase() prefers it and a pointer left behind
// would win over the new name. Text and parameters stay, and the next run prepares again on the
// new database.
void Query::setDatabaseName(const QString& name)
{
    close();
    releaseStatements();
    database_ = nullptr;
    databaseName_ = name;
}

// The name is looked up again at each call, so nothing about the found database is remembered
// here. A null result is left to the caller: database() throws on it, while errorText() goes on
// without a translator.
Database* Query::resolveDatabase() const
{
    return database_ ? database_ : Database::find(databaseName_);
}

Database& Query::database() const
{
    Database* d = resolveDatabase();
    if (!d)
        throw DbError(kMisuse, QStringLiteral("Unknown database: %1").arg(databaseName_));
    return *d;
}

namespace {

// Whether the text already reads as lines each ended by CR LF, the form a
// switched block text comes back in; then it is kept as it is.
bool isJoinedForm(QStringView text)
{
    if (text.size() < 2 || !text.endsWith(u"\r\n"))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            if (i + 1 >= text.size() || text[i + 1] != u'\n')
                return false;
            // Steps over the LF of a pair, so the branch below meets only an LF with no CR before
            // it. "a\r\nb\r\n" passes, "a\nb\r\n" does not.
            ++i;
        } else if (text[i] == u'\n') {
            return false;
        }
    }
    return true;
}

} // namespace

void Query::setText(const QString& text)
{
    if (isJoinedForm(text)) {
        text_ = text;
    } else {
        // Any of CR LF, CR or LF ends a line; a text that does not end with
        // one still has its last line, and an empty text is one empty line.
        QString joined;
        joined.reserve(text.size() + 2);
        const QStringView view(text);
        qsizetype from = 0;
        for (qsizetype i = 0; i < view.size(); ++i) {
            if (view[i] != u'\r' && view[i] != u'\n')
                continue;
            joined += view.mid(from, i - from);
            joined += QLatin1String("\r\n");
            // CR LF counts as one line end; without this skip the LF would add an empty line of
            // its own.
            if (view[i] == u'\r' && i + 1 < view.size() && view[i + 1] == u'\n')
                ++i;
            from = i + 1;
        }
        // "a\nb" leaves "b" over and becomes "a\r\nb\r\n". "a\n" leaves nothing over and becomes
        // "a\r\n". An empty text takes this branch through the second test and becomes a lone CR
        // LF.
        if (from < view.size() || joined.isEmpty()) {
            joined += view.mid(from);
            joined += QLatin1String("\r\n");
        }
        text_ = std::move(joined);
    }
    linesValid_ = false;
    textChanged();
}

// Splits the joined text on first use after setText() and then keeps the list. Each line in text_
// ends with CR LF, so nothing is left over after the last match: "a\r\nb\r\n" gives "a" and "b".
const QStringList& Query::lines() const
{
    if (!linesValid_) {
        lines_.clear();
        const QStringView view(text_);
        qsizetype from = 0;
        for (qsizetype at = view.indexOf(u"\r\n"); at >= 0; at = view.indexOf(u"\r\n", from)) {
            lines_ << view.mid(from, at - from).toString();
            from = at + 2;
        }
        linesValid_ = true;
    }
    return lines_;
}

// Rebuilds text_ from lines_, the reverse of lines(). The caller must have brought lines_ up to
// date and left linesValid_ true, or the next lines() would split the text again.
void Query::linesEdited()
{
    QString joined;
    for (const QString& line : lines_) {
        joined += line;
        joined += QLatin1String("\r\n");
    }
    text_ = std::move(joined);
    textChanged();
}

void Query::setLines(const QStringList& lines)
{
    lines_ = lines;
    linesValid_ = true;
    linesEdited();
}

void Query::addLine(const QString& line)
{
    // Forces the split first: after setText() the list is still that of an earlier text, and
    // adding to it would bring the old lines back.
    lines();
    lines_ << line;
    linesEdited();
}

void Query::setLine(int index, const QString& line)
{
    lines();
    lines_[index] = line;
    linesEdited();
}

// Leaves no lines and an empty text_, unlike setText() with an empty string, which leaves one
// empty line.
void Query::clearText()
{
    lines_.clear();
    linesValid_ = true;
    linesEdited();
}

namespace {

// A list re-opened for every summary row goes through the same few texts
// again and again; each is scanned once. (Not thread_local: in the plug-in
// that would keep the library loaded past the host's unload.)
ParsedStatement parsedText(const QString& text)
{
    constexpr std::size_t kRecentTexts = 16;
    static std::mutex mutex;
    static std::vector<std::pair<QString, ParsedStatement>> recent;
    const std::lock_guard lock(mutex);
    // Newest first; a text handed back unchanged shares its storage, so
    // most look-ups end at a pointer comparison.
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
        if ((it->first.constData() == text.constData() && it->first.size() == text.size()) || it->first == text)
            return it->second;
    // The entry added first goes, not the one used least: a hit does not move its entry. The scan
    // runs under the lock, and callers get a copy, so a later removal cannot touch what they hold.
    if (recent.size() >= kRecentTexts)
        recent.erase(recent.begin());
    recent.emplace_back(text, parseParameters(text));
    return recent.back().second;
}

} // namespace

// Each way of changing the text ends here. The result is closed and the text scanned again, but
// prepared statements stay, since ensurePrepared() compares texts at the next run and may find the
// old one useful.
void Query::textChanged()
{
    close();
    parsed_ = secret_ ? parseParameters(text()) : parsedText(text());
    // Values survive for the names the new text still holds.
    QHash<QString, Value> kept;
    for (const QString& name : parsed_.names)
        kept.insert(name, params_.value(name));
    params_ = std::move(kept);
}

bool Query::hasParam(const QString& name) const { return params_.contains(name.toUpper()); }

void Query::setParam(const QString& name, const Value& value)
{
    const QString key = name.toUpper();
    auto it = params_.find(key);
    if (it == params_.end())
        throw DbError(kMisuse, QStringLiteral("Parameter '%1' not found").arg(name), errorText());
    *it = value;
}

Value Query::param(const QString& name) const { return params_.value(name.toUpper()); }

void Query::clearParams()
{
    for (auto& v : params_)
        v = Value();
}

// Makes prepared_ the statement of the current text on this database. It has three ways: reuse as
// it is, swap with the spares, or release everything and start anew. A secret text with a changed
// statement takes the last, so it is never put among the spares.
void Query::ensurePrepared(Database& database)
{
    if (prepared_ && preparedText_ == parsed_.text && registeredWith_ == &database)
        return;
    if (prepared_ && registeredWith_ == &database && !secret_) {
        // A query that switches among a few texts (a label list re-opened
        // per summary row, with or without its contract or chamber block)
        // keeps the statement of each and binds it again.
        stopFetching();
        spare_.insert(spare_.begin(), {std::move(preparedText_), std::move(*prepared_)});
        // Emptied before the new text is prepared: if that throws, the next call finds no
        // statement and takes the full path below.
        prepared_.reset();
        preparedText_.clear();
        const auto kept = std::find_if(spare_.begin(), spare_.end(),
                                       [this](const SpareStatement& s) { return s.text == parsed_.text; });
        if (kept != spare_.end()) {
            prepared_ = std::move(kept->statement);
            preparedText_ = std::move(kept->text);
            spare_.erase(kept);
        } else {
            // The statement just replaced is already in the list, so with four spares before the
            // switch there are now five, and the oldest goes. A hit needs no trimming, as it takes
            // one entry out again.
            if (spare_.size() > kSpareStatements)
                spare_.pop_back();
            prepared_ = database.connection().prepare(parsed_.text);
            preparedText_ = parsed_.text;
        }
        return;
    }
    releaseStatements();
    prepared_ = database.connection().prepare(parsed_.text);
    preparedText_ = parsed_.text;
    // Registered only once preparing has succeeded; releaseStatements() above has already taken
    // the query off any database it was registered with.
    database.registerQuery(this);
    registeredWith_ = &database;
}

void Query::releaseStatements()
{
    // The running cursor belongs to prepared_, so it has to be reset and forgotten before the
    // statement is destroyed, or fetching_ would point to a cursor that is gone.
    stopFetching();
    spare_.clear();
    prepared_.reset();
    preparedText_.clear();
    if (registeredWith_)
        registeredWith_->unregisterQuery(this);
    registeredWith_ = nullptr;
}

// Drops all that hangs on the connection without calling back: unlike releaseStatements() it
// neither resets the cursor nor unregisters. Text and parameters remain.
void Query::forgetDatabase()
{
    fetching_ = nullptr;
    open_ = false;
    spare_.clear();
    prepared_.reset();
    registeredWith_ = nullptr;
    if (database_ && database_ == resolveDatabase())
        database_ = nullptr;
}

// Runs before each execution of each cursor. The reset comes first because SQLite refuses to bind
// to a statement that is still being stepped, and the old bindings are cleared so that no value of
// an earlier run stays behind.
void Query::bindAll(Cursor& cursor) const
{
    cursor.reset();
    cursor.clearBindings();
    for (auto it = params_.cbegin(); it != params_.cend(); ++it)
        cursor.bind(it.key(), it.value());
    for (const auto& [name, text] : prepared_->textBindings)
        cursor.bind(name, Value::fromText(text));
    // The lists are read at every run and not when preparing, so a statement kept for reuse is
    // bound to their present content.
    if (!prepared_->valueLists.empty()) {
        const ValueLists& lists = database().valueLists();
        for (const ValueLists::Parameter& p : prepared_->valueLists)
            cursor.bind(p.name, Value::fromText(lists.arrayText(p.key, p.column)));
    }
}

void Query::open()
{
    if (open_)
        return;
    // Must come before run(): the hook may change the text or the parameters, and run() prepares
    // and binds what it finds then. exec() does not call it.
    if (beforeOpen)
        beforeOpen(*this);
    run(true);
}

void Query::exec()
{
    close();
    if (!secret_) {
        run(false);
        return;
    }
    const auto wipe = qScopeGuard([this] { wipeSecretText(); });
    run(false);
}

void Query::wipeSecretText()
{
    // The prepared text shares the scanned one's buffer: it goes first, so
    // that the scanned one is ours alone to overwrite. The values its
    // translation binds are this query's own copies by now.
    if (prepared_) {
        for (auto& binding : prepared_->textBindings)
            wipeText(binding.second);
    }
    releaseStatements();
    for (QString& line : lines_)
        wipeText(line);
    lines_.clear();
    linesValid_ = true;
    wipeText(text_);
    wipeText(parsed_.text);
    parsed_.names.clear();
    params_.clear();
}

// A text can give several cursors, run in order with the same parameters. Only the last one can
// supply rows, and only when open() asks; the others are stepped to their end and their rows
// dropped.
void Query::run(bool wantRows)
{
    Database& d = database();
    try {
        ensurePrepared(d);
        auto& cursors = prepared_->cursors;
        for (std::size_t i = 0; i < cursors.size(); ++i) {
            Cursor& cursor = *cursors[i];
            bindAll(cursor);
            if (i + 1 == cursors.size() && wantRows) {
                rows_.reset(cursor.columnCount());
                rowBase_ = 0;
                fetching_ = &cursor;
                // Fetches just the first row. That is enough to know whether the result is empty,
                // and resolveColumns() needs it to fall back on the type of a stored value.
                fetchRow();
                resolveColumns(cursor);
            } else {
                while (cursor.step()) {
                }
                cursor.reset(); // releases the statement's locks at once
            }
        }
    } catch (const DbError& e) {
        stopFetching();
        rows_.reset(0);
        // The translated text may hold what errorText() blanks out, so an
        // error always carries the redacted source text instead.
        throw DbError(e.code(), e.message(), errorText());
    }
    if (wantRows) {
        open_ = true;
        current_ = rows_.rows() > 0 ? 0 : -1;
        bof_ = true;
        eof_ = rows_.rows() == 0;
    }
}

// Adds one row to the buffer, or returns false once the cursor is exhausted, which also resets it.
// A failure closes the whole query, so no partly fetched result stays open.
bool Query::fetchRow()
{
    if (!fetching_)
        return false;
    try {
        if (!fetching_->step()) {
            stopFetching();
            return false;
        }
        // The old row is dropped only after step() has found another, so at the end of the data
        // the last row stays readable. rowBase_ takes over its count: with one row dropped, the
        // second row is index 0 and recNo() gives 0 + 1 + 1 = 2.
        if (uniDirectional_ && rows_.rows() > 0) {
            rowBase_ += rows_.rows();
            rows_.clearRows();
        }
        fetching_->copyRow(rows_, rows_.appendRow());
        return true;
    } catch (const DbError& e) {
        close();
        throw DbError(e.code(), e.message(), errorText());
    }
}

void Query::fetchAll()
{
    while (fetchRow()) {
    }
}

void Query::stopFetching()
{
    if (fetching_)
        fetching_->reset();
    fetching_ = nullptr;
}

void Query::setUniDirectional(bool on)
{
    close();
    uniDirectional_ = on;
}

// Takes the first known type for each column: the one given with the statement, that of the bound
// date, the cursor's declared type, and last the type of the value in the fetched row. Given types
// and names go by position, so they count only when their number equals the column count.
void Query::resolveColumns(const Cursor& cursor)
{
    const int n = cursor.columnCount();
    const bool known = prepared_->columnTypes.size() == std::size_t(n);
    const bool named = prepared_->columnNames.size() == n;
    columnNames_.clear();
    columnTypes_.assign(n, FieldType::Unknown);
    for (int c = 0; c < n; ++c) {
        columnNames_ << (named ? prepared_->columnNames[c] : cursor.columnName(c));
        FieldType t = known ? prepared_->columnTypes[c] : FieldType::Unknown;
        if (t == FieldType::Unknown && c < prepared_->columnTypeParams.size())
            t = boundType(prepared_->columnTypeParams[c]);
        if (t == FieldType::Unknown)
            t = cursor.declaredType(c);
        if (t == FieldType::Unknown)
            t = rows_.storedType(c);
        columnTypes_[c] = t;
    }
}

FieldType Query::boundType(const QString& name) const
{
    if (name.isEmpty())
        return FieldType::Unknown;
    const auto it = params_.constFind(name.toUpper());
    if (it == params_.cend())
        return FieldType::Unknown;
    switch (it->kind()) {
    case Value::Kind::Date: return FieldType::Date;
    case Value::Kind::DateTime: return FieldType::DateTime;
    default: return FieldType::Unknown; // numbers and texts show as what they hold
    }
}

void Query::close()
{
    stopFetching();
    open_ = false;
    editing_ = false;
    pending_.clear();
    // The prepared statement also survives closing, so opening again only binds and steps.
    rows_.reset(rows_.columns()); // keeps a small result's storage for the next open
    columnNames_.clear();
    columnTypes_.clear();
    current_ = -1;
    rowBase_ = 0;
    bof_ = eof_ = true;
}

// Uses resolveDatabase() and not database(), which would throw an error of its own while another
// is being built.
QString Query::errorText() const
{
    const Database* d = resolveDatabase();
    return d && d->translator_ ? d->translator_->textForErrors(text()) : text();
}

void Query::requireOpen() const
{
    if (!open_)
        throw DbError(kMisuse, QStringLiteral("Cannot perform this operation on a closed dataset"), errorText());
}

void Query::requireBidirectional() const
{
    if (uniDirectional_)
        throw DbError(kMisuse, QStringLiteral("Operation not allowed on a unidirectional dataset"), errorText());
}

int Query::recordCount()
{
    if (!open_)
        return 0;
    requireBidirectional();
    fetchAll();
    return rows_.rows();
}

void Query::first()
{
    requireOpen();
    cancel();
    // A forward-only query can go back to its first row only while that row is still in the
    // buffer, that is, before any row has been dropped.
    if (uniDirectional_ && rowBase_ > 0)
        requireBidirectional();
    current_ = rows_.rows() ? 0 : -1;
    bof_ = true;
    eof_ = rows_.rows() == 0;
}

void Query::next()
{
    requireOpen();
    cancel();
    // A buffered row is used before a new one is fetched. At the end current_ stays on the last
    // row and only eof_ changes. In a forward-only query the buffer holds one row, so its index is
    // always 0.
    if (current_ + 1 < rows_.rows() || fetchRow()) {
        current_ = uniDirectional_ ? 0 : current_ + 1;
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::prior()
{
    requireOpen();
    requireBidirectional();
    cancel();
    if (current_ > 0) {
        --current_;
        bof_ = false;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

void Query::last()
{
    requireOpen();
    requireBidirectional();
    cancel();
    fetchAll();
    current_ = rows_.rows() - 1;
    eof_ = true;
    bof_ = rows_.rows() == 0;
}

void Query::moveTo(int row)
{
    requireOpen();
    requireBidirectional();
    cancel();
    // Fetches just as far as the wanted row. If the data end sooner the call throws with current_
    // unchanged, though the rows fetched on the way stay buffered.
    while (row >= rows_.rows() && fetchRow()) {
    }
    if (row < 0 || row >= rows_.rows())
        throw DbError(kMisuse, QStringLiteral("Row %1 is out of range").arg(row), errorText());
    current_ = row;
    bof_ = eof_ = false;
}

Field Query::field(int index)
{
    requireOpen();
    if (index < 0 || index >= fieldCount())
        throw DbError(kMisuse, QStringLiteral("Field index %1 out of range").arg(index), errorText());
    return Field(this, index);
}

int Query::fieldIndex(const QString& name) const
{
    for (int i = 0; i < columnNames_.size(); ++i)
        if (columnNames_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Query::fieldByName(const QString& name)
{
    requireOpen();
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(kMisuse, QStringLiteral("Field '%1' not found").arg(name), errorText());
    return Field(this, i);
}

Value Query::currentValue(int index) const
{
    if (!open_ || current_ < 0)
        return {};
    // Values set since edit() win over the buffer until post() or cancel().
    if (editing_) {
        auto it = pending_.find(index);
        if (it != pending_.end())
            return it->second;
    }
    return rows_.value(current_, index, columnTypes_.at(index));
}

// Reads the cell without building a Value. While editing it must go through currentValue(), since
// pending values are not yet in the buffer; the integer and text forms do the same.
double Query::currentFloat(int index) const
{
    if (!open_ || current_ < 0 || editing_)
        return currentValue(index).toFloat();
    return rows_.toFloat(current_, index);
}

qint64 Query::currentInteger(int index) const
{
    if (!open_ || current_ < 0 || editing_)
        return currentValue(index).toInteger();
    return rows_.toInteger(current_, index);
}

QString Query::currentText(int index) const
{
    if (!open_ || current_ < 0 || editing_)
        return currentValue(index).toText();
    return rows_.toText(current_, index);
}

// Calling it again during an edit keeps the values already pending.
void Query::edit()
{
    requireOpen();
    if (current_ < 0)
        throw DbError(kMisuse, QStringLiteral("Cannot edit an empty dataset"), errorText());
    editing_ = true;
}

void Query::setFieldValue(int index, const Value& v)
{
    if (!editing_)
        throw DbError(kMisuse, QStringLiteral("Dataset not in edit mode"), errorText());
    pending_[index] = v;
}

void Query::post()
{
    if (!editing_)
        return;
    for (const auto& [index, v] : pending_)
        rows_.set(current_, index, v);
    pending_.clear();
    editing_ = false;
}

// All five moves call this before they change row, so an edit not posted by then is lost and
// cannot land on another row.
void Query::cancel()
{
    pending_.clear();
    editing_ = false;
}

} // namespace db
