select imprime_lote_abate_testeira
from vorna_pcp.parametros p
where p.codigo_empresa = :codigo_empresa
