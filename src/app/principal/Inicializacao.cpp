#include "app/principal/Principal.h"

#include "foundation/utils/PackageLoader.h"

namespace app {

const QString Principal::VersaoMarcador = QStringLiteral("z8VERSAO=5.04.03.00");
const QString Principal::Titulo = QStringLiteral("Zentaro VANTORIMEXA");

Principal::Principal(VisaoPrincipal &visao, QStringList args)
    : argumentos(std::move(args)), caption(Titulo), m_visao(visao)
{
}

Principal::~Principal() = default;

QString Principal::versaoPrograma()
{
    return VersaoMarcador.toUpper().remove(QStringLiteral("Z8VERSAO="));
}

QString Principal::versaoExibida()
{
    return Utils::acertaVersao(versaoPrograma());
}

QString Principal::tituloCompleto()
{
    return Titulo + QStringLiteral(" - Versão ") + versaoExibida();
}

void Principal::FormCreate()
{
    // placeholder: replaced by its owner
    
}

void Principal::FormActivate()
{
    // placeholder: replaced by its owner
    
}

void Principal::FormClose()
{
    // placeholder: replaced by its owner
    
}

void Principal::FormDestroy()
{
    // placeholder: replaced by its owner
    
}

int Principal::AbrirBanco()
{
    // placeholder: replaced by its owner
    return 0;
}

void Principal::FecharBanco()
{
    // placeholder: replaced by its owner
    
}

void Principal::verificaInstalacao()
{
    // placeholder: replaced by its owner
    
}

void Principal::inicializarSistema()
{
    // placeholder: replaced by its owner
    
}

void Principal::criarDiretorios()
{
    // placeholder: replaced by its owner
    
}

void Principal::verificaVersaoWindows()
{
    // placeholder: replaced by its owner
    
}

void Principal::ocultarFormPrincipal(bool)
{
    // placeholder: replaced by its owner
    
}

void Principal::verificaAtualizacaoPrograma()
{
    // placeholder: replaced by its owner
    
}

void Principal::gravarVersaoBanco()
{
    // placeholder: replaced by its owner
    
}

void Principal::gravarVersaoPrograma()
{
    // placeholder: replaced by its owner
    
}

void Principal::exibirComunicado()
{
    // placeholder: replaced by its owner
    
}

void Principal::gravarConfiguracoesRegionais()
{
    // placeholder: replaced by its owner
    
}

void Principal::restaurarConfiguracoesRegionais()
{
    // placeholder: replaced by its owner
    
}

} // namespace app
