// How the packages are built: nothing in them keeps them loaded once closed.
#include <QDir>
#include <QFile>

#include <elf.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Names of the dynamic symbols bound as GNU unique: the dynamic linker never
// unloads a package once one of them has been looked up.
QStringList uniqueSymbols(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    const QByteArray image = f.readAll();
    const char *base = image.constData();
    const auto size = size_t(image.size());
    if (size < sizeof(Elf64_Ehdr) || std::memcmp(base, ELFMAG, SELFMAG) != 0 || base[EI_CLASS] != ELFCLASS64)
        return {QStringLiteral("<not a 64-bit ELF file>")};
    Elf64_Ehdr eh;
    std::memcpy(&eh, base, sizeof eh);
    if (eh.e_shoff + size_t(eh.e_shnum) * sizeof(Elf64_Shdr) > size)
        return {QStringLiteral("<bad section table>")};
    auto section = [&](size_t i) {
        Elf64_Shdr sh;
        std::memcpy(&sh, base + eh.e_shoff + i * sizeof(Elf64_Shdr), sizeof sh);
        return sh;
    };
    QStringList found;
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        const Elf64_Shdr sym = section(i);
        if (sym.sh_type != SHT_DYNSYM || sym.sh_link >= eh.e_shnum)
            continue;
        const Elf64_Shdr str = section(sym.sh_link);
        if (sym.sh_offset + sym.sh_size > size || str.sh_offset + str.sh_size > size)
            return {QStringLiteral("<bad symbol table>")};
        for (size_t k = 0; k < sym.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym s;
            std::memcpy(&s, base + sym.sh_offset + k * sizeof(Elf64_Sym), sizeof s);
            if (ELF64_ST_BIND(s.st_info) == STB_GNU_UNIQUE && s.st_name < str.sh_size)
                found << QString::fromLatin1(base + str.sh_offset + s.st_name);
        }
    }
    return found;
}

TEST(PackageBuild, NoPackageHasGnuUniqueSymbols)
{
    // The test packages (one uses std::make_shared: a unique symbol when
    // built without the option) and whatever the installation's folder holds.
    const QStringList folders{QStringLiteral(Q_TEST_PACKAGE_DIR), QStringLiteral(Q_TEST_DIST_DIR "/bpl")};
    QStringList checked;
    for (const QString &folder : folders) {
        for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.Bpl")}, QDir::Files)) {
            EXPECT_EQ(uniqueSymbols(file.filePath()).join(u' ').toStdString(), "") << file.fileName().toStdString();
            checked << file.fileName();
        }
    }
    EXPECT_TRUE(checked.contains(QStringLiteral("_TestPackageValues.Bpl"))) << checked.join(u' ').toStdString();
}

} // namespace
