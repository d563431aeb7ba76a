-- The host system's routines that the module calls, as PL/pgSQL functions:
-- SCHEMA.PACKAGE.ROUTINE is schema.package__routine, a procedure returns
-- void. Each gives what the SQLite stand-in's routine of the same name gives;
-- an empty text result is NULL, as the host database keeps no empty texts.

-- PKG_VORNA: the session's current company (the installation's default
-- until the session sets one; set to NULL it stays NULL).
CREATE FUNCTION vorna.pkg_vorna__get_empresa() RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v text := current_setting('est03.empresa', true);
BEGIN
  IF v = 'null' THEN
    RETURN NULL;
  END IF;
  IF v IS NULL OR v = '' THEN
    v := est03.setting('default_company');
  END IF;
  BEGIN
    RETURN v::numeric;
  EXCEPTION WHEN invalid_text_representation THEN
    RETURN NULL;
  END;
END
$$;

CREATE FUNCTION vorna.pkg_vorna__set_empresa(p_empresa numeric) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  PERFORM set_config('est03.empresa', coalesce(p_empresa::text, 'null'), false);
END
$$;

-- Back to the installation's conventions, whatever the session set before.
CREATE FUNCTION vorna.set_nls_parameters() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  PERFORM set_config('est03.nls_numeric_characters', '', false);
  PERFORM set_config('est03.nls_date_format', '', false);
END
$$;

-- PKG_ERRO: a plain Portuguese sentence for the database errors a user
-- meets; any other message comes back as it is.
CREATE FUNCTION vorna.pkg_erro__mensagem_erro(p_raw text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  m text[];
BEGIN
  IF p_raw IS NULL OR p_raw = '' THEN
    RETURN NULL;
  END IF;
  IF p_raw ~* '(UNIQUE constraint failed|PRIMARY KEY must be unique|ORA-00001|duplicate key value violates unique constraint)' THEN
    RETURN 'Este registro já existe: já há um registro cadastrado com a mesma chave.';
  END IF;
  IF p_raw ~* '(database (table |schema )?is locked|database is busy|ORA-00054|could not obtain lock|lock timeout)' THEN
    RETURN 'O banco de dados está ocupado por outra operação. Aguarde alguns instantes e tente novamente.';
  END IF;
  m := regexp_match(p_raw, 'no such (table|view|column|function): ([^\s,;]+)|ORA-00942|ORA-00904|ORA-06550'
                           '|(relation|column|function) "([^"]+)" does not exist', 'i');
  IF m IS NOT NULL THEN
    IF coalesce(m[2], m[4]) IS NULL THEN
      RETURN 'Um objeto do banco de dados usado por esta operação não existe.';
    END IF;
    RETURN format('O objeto %s não existe no banco de dados.', replace(upper(coalesce(m[2], m[4])), '__', '.'));
  END IF;
  RETURN p_raw;
END
$$;

-- PKG_INCONSISTENCIA_CONTABIL: what the last failed accounting run found,
-- recorded again from scratch so that a second call does not list it twice.
CREATE FUNCTION vorna_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  DELETE FROM vorna_fis.inconsistencia_contabilizacao;
  INSERT INTO vorna_fis.inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM vorna_fis.ctb_online_erro ORDER BY ctid;
END
$$;

CREATE FUNCTION vorna_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  DELETE FROM vorna_fis.inconsistencia_contabilizacao;
  DELETE FROM vorna_fis.ctb_online_erro;
END
$$;

-- 1 when the session's user may see the company, else 0.
CREATE FUNCTION vorna.permissao_empresa(p_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p_empresa IS NOT NULL AND EXISTS (
                SELECT 1 FROM vorna.usuario_empresa
                 WHERE usuario = est03.host_user() AND codigo_empresa = p_empresa)
              THEN 1 ELSE 0 END::numeric
$$;

CREATE FUNCTION vorna_pcp.numero_referencia_cliente(p_id_ordem_venda numeric) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT nullif(numero_referencia_cliente, '')
    FROM vorna_ven.ordem_venda WHERE id_ordem_venda = p_id_ordem_venda
$$;

-- Every digit of the code, in order.
CREATE FUNCTION vorna.so_numero(p_codigo text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT nullif(regexp_replace(p_codigo, '[^0-9]', '', 'g'), '')
$$;

-- A traceability code as the company prints it: '#' in its mask takes the
-- next character of the code, any other mask character stands as it is
-- while code is left; what the mask did not take is appended.
CREATE FUNCTION vorna_pcp.pkg_parametros__reformata_cod_rastreabilidade(p_empresa numeric, p_codigo text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  mask text;
  result text := '';
  next_char integer := 1;
  c text;
BEGIN
  IF p_codigo IS NULL OR p_codigo = '' THEN
    RETURN NULL;
  END IF;
  IF p_empresa IS NOT NULL THEN
    SELECT mascara_rastreabilidade INTO mask
      FROM vorna_pcp.parametros WHERE codigo_empresa = trunc(p_empresa);
  END IF;
  IF mask IS NULL OR mask = '' THEN
    RETURN p_codigo;
  END IF;
  FOR i IN 1 .. length(mask) LOOP
    c := substr(mask, i, 1);
    IF c = '#' THEN
      EXIT WHEN next_char > length(p_codigo);
      result := result || substr(p_codigo, next_char, 1);
      next_char := next_char + 1;
    ELSIF next_char <= length(p_codigo) THEN
      result := result || c;
    END IF;
  END LOOP;
  RETURN nullif(result || substr(p_codigo, next_char), '');
END
$$;

-- A separation lot's label from a template: YYYY, YY, MM and DD are the lot
-- date's parts; a run of P is the product code's digits and a run of S the
-- lot sequence, each padded with zeros to the run's length, never cut.
CREATE FUNCTION vorna_pcp.pkg_lote_separacao__etiqueta_lote(p_data timestamp without time zone, p_codigo text,
                                                           p_sequencia numeric, p_formato text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  fmt text := coalesce(nullif(p_formato, ''), 'DD/MM/YYYY-PPPP-SSS');
  digits text := coalesce(regexp_replace(p_codigo, '[^0-9]', '', 'g'), '');
  seq text := coalesce(trunc(p_sequencia)::bigint, 0)::text;
  result text := '';
  i integer := 1;
  n integer := length(fmt);
  c text;
  run integer;
  v text;
BEGIN
  IF p_data IS NULL OR p_codigo IS NULL OR p_codigo = '' THEN
    RETURN NULL;
  END IF;
  WHILE i <= n LOOP
    c := substr(fmt, i, 1);
    IF substr(fmt, i, 4) = 'YYYY' THEN
      result := result || lpad(extract(year FROM p_data)::integer::text, 4, '0');
      i := i + 4;
    ELSIF substr(fmt, i, 2) = 'YY' THEN
      result := result || lpad((extract(year FROM p_data)::integer % 100)::text, 2, '0');
      i := i + 2;
    ELSIF substr(fmt, i, 2) = 'MM' THEN
      result := result || lpad(extract(month FROM p_data)::integer::text, 2, '0');
      i := i + 2;
    ELSIF substr(fmt, i, 2) = 'DD' THEN
      result := result || lpad(extract(day FROM p_data)::integer::text, 2, '0');
      i := i + 2;
    ELSIF c IN ('P', 'S') THEN
      run := 0;
      WHILE i <= n AND substr(fmt, i, 1) = c LOOP
        run := run + 1;
        i := i + 1;
      END LOOP;
      v := CASE c WHEN 'P' THEN digits ELSE seq END;
      result := result || CASE WHEN length(v) >= run THEN v ELSE lpad(v, run, '0') END;
    ELSE
      result := result || c;
      i := i + 1;
    END IF;
  END LOOP;
  RETURN nullif(result, '');
END
$$;
