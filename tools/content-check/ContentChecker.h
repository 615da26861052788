#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Checks the four question content files of a resources folder against what the test screen can show
// well. Errors make a file unfit to ship; warnings point at content that is never shown or that can give
// misleading results.
class ContentChecker {
public:
    // The sentence board has room for this many word tiles.
    static constexpr qsizetype maxSentenceWords = 8;

    enum class Code {
        missingFile,
        badUtf8,
        carriageReturn,
        controlCharacter,
        byteOrderMark,
        emptyLine,
        fieldCount,
        blankEdge,
        emptyQuestion,
        emptyChoice,
        duplicateChoice,
        emptyExpected,
        emptyForm,
        emptyWord,
        fewWords,
        manyWords,
        formWords,
        pictureBars,
        pictureMissing,
        emptyClass,
        placementLineCount,
        placementBlock,
        // warnings
        unkeyedLine,
        largeClass,
    };

    struct Finding {
        QString file;
        int line = 0;  // 1-based; 0 for the whole file
        Code code = Code::missingFile;
        QString text;
        [[nodiscard]] bool isError() const { return code < Code::unkeyedLine; }
        [[nodiscard]] QString format() const;
    };

    explicit ContentChecker(const QString& resourcesDir);

    // Checks "Easy", "Medium" and "Hard" as mode files and "FirstTest" as the placement file.
    void checkAll();
    void checkModeFile(const QString& name);
    void checkPlacementFile(const QString& name);

    [[nodiscard]] const QList<Finding>& findings() const { return findings_; }
    [[nodiscard]] int errorCount() const;
    [[nodiscard]] int warningCount() const;
    [[nodiscard]] bool hasFinding(Code code) const;
    // One line per file, then one per class or block with its questions by kind.
    [[nodiscard]] const QStringList& summary() const { return summary_; }

    static inline const QStringList modeFiles{QStringLiteral("Easy"), QStringLiteral("Medium"), QStringLiteral("Hard")};
    static inline const QString placementFile = QStringLiteral("FirstTest");

private:
    struct Group {
        int usable = 0;
        QMap<QString, int> kinds;
    };

    // The file's lines (the one empty part after a final line feed dropped), or nothing when it cannot
    // be read; reports file-level faults.
    std::optional<QStringList> readLines(const QString& file);
    // Checks one question line whose field 0 is already accounted for; returns whether it is usable.
    bool checkLine(const QString& file, int lineNumber, const QString& line, Group& group);
    void checkPicture(const QString& file, int lineNumber, const QString& name);
    void checkSentence(const QString& file, int lineNumber, const QStringList& fields);
    [[nodiscard]] bool pictureExists(const QString& name) const;
    void add(const QString& file, int line, Code code, const QString& text);
    void summarise(const QString& file, const QString& label, const Group& group);

    QString dir_;
    QList<Finding> findings_;
    QStringList summary_;
};
